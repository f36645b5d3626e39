/*
 * Builds the sentence for a star objective from its category number and amount.
 */
#include "progression/objective_wording.h"

#include "progression/text_case.h"

namespace quiver {

std::string ObjectiveWording(int amount, int category) {
    const std::string n = std::to_string(amount);
    switch (category) {
        case 0: return "CLEAR MISSION";
        // From 100 up the word "Above" is dropped: 100 gives "HIT ACCURACY 100%".
        case 1: return UpperCase("Hit Accuracy " + std::string(amount < 100 ? "Above " : "") + n + "%");
        case 2: return UpperCase(n + " Headshot" + (amount >= 2 ? "s" : ""));
        case 3: return UpperCase("Clear Within " + n + " seconds");
        case 4: return UpperCase("Player Health Above " + n + "%");
        default: return {};
    }
}

}  // namespace quiver

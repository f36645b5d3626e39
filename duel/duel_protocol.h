#pragma once
// The duel's wire protocol: the room and player property keys, the raised event, the remote calls
// and the networked object templates. Both clients must use exactly these names.
namespace quiver::duel {

// Room properties.
inline constexpr const char* kPlayerTurn = "PlayerTurn";  // written 0 at every scene start, never read
inline constexpr const char* kTurns = "Turns";            // shots taken in the current set
inline constexpr const char* kSets = "Sets";              // sets whose last shot has been released

// Player properties.
inline constexpr const char* kScore = "Score";
inline constexpr const char* kActive = "Active";  // 1: this player's turn is running or about to run
inline constexpr const char* kPos = "Pos";
inline constexpr const char* kRoundWins = "RoundWins";
inline constexpr const char* kRematch = "Rematch";
inline constexpr const char* kPlayerTurns = "PLAYER_TURNS";  // own shots in the current set

// Raised by every client once its room first holds two players; the master answers it by giving the
// first turn to the other player.
inline constexpr int kTurnEvent = 11;

// Remote calls, through the sending client's own player object, to all clients.
inline constexpr const char* kArrowRelease = "ArrowRelease";
inline constexpr const char* kArrowReset = "ArrowReset";
inline constexpr const char* kResetArrows = "ResetArrows";
inline constexpr const char* kResetAllValues = "ResetAllValues";

// Networked object templates.
inline constexpr const char* kPlayerTemplate = "DuelPlayer";
inline constexpr const char* kArrowCameraTemplate = "ArrowCamera";
inline constexpr const char* kArrowTemplate = "DuelArrow";

// The scenes the duel moves between.
inline constexpr const char* kMenuScene = "Main Menu Forest";
inline constexpr const char* kDuelScene = "Duel";

// The game version rooms are matched by.
inline constexpr const char* kGameVersion = "1";

// Shots per set, and sets per match (the match ends once "Sets" exceeds 1).
inline constexpr int kShotsPerSet = 4;

}  // namespace quiver::duel

// The one-line text field of the UI model (platform/engine/ui.h): focus, caret, limit, editing keys.
#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace engine {

namespace {

Ref<InputField> gFocused;
long long gReleasedFrame = -1;  // the frame in which the last edit ended

// The length of the UTF-8 sequence that starts with `lead`; 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

// One whole, well-formed character at `at` (its length), or 0.
size_t CharacterAt(std::string_view s, size_t at) {
    const size_t n = SequenceLength(static_cast<unsigned char>(s[at]));
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
    return n;
}

int Characters(std::string_view s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) count += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return count;
}

// The byte offset of character `index` (the end for an index past it).
size_t ByteOffset(std::string_view s, int index) {
    size_t i = 0;
    for (int seen = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == index) return i;
    return s.size();
}

// The first `limit` characters of `s` (all of it for no limit).
std::string Cut(std::string s, int limit) {
    if (limit > 0) s.resize(ByteOffset(s, limit));
    return s;
}

}  // namespace

InputField* InputField::focused() { return gFocused.get(); }

bool InputField::keyboardTakenThisFrame() { return focused() != nullptr || gReleasedFrame == Time::frameCount(); }

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = Cut(std::move(t), characterLimit);
    caret_ = std::min(caret_, Characters(text_));
    Refresh();
}

void InputField::SetText(std::string t) {
    const std::string before = text_;
    SetTextWithoutNotify(std::move(t));
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    if (InputField* other = focused()) other->End(true);
    gFocused = this;
    before_ = text_;
    caret_ = Characters(text_);
    Refresh();
}

void InputField::DeactivateInputField() { End(true); }

void InputField::OnDisable() { End(true); }

void InputField::End(bool keep) {
    if (!isFocused()) return;
    gFocused = nullptr;
    gReleasedFrame = Time::frameCount();
    if (!keep && text_ != before_) {
        text_ = before_;
        onValueChanged.Invoke(text_);
    }
    caret_ = std::min(caret_, Characters(text_));
    Refresh();
    if (keep) onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!isFocused()) return;
    if (Input::GetKeyDown(KeyCode::Escape)) return End(false);
    const std::string_view typed = Input::inputString();
    if (typed.empty()) return Blink();
    bool changed = false;
    int count = Characters(text_);
    for (size_t i = 0; i < typed.size();) {
        const size_t n = CharacterAt(typed, i);
        if (n == 0) {  // not UTF-8: skipped
            ++i;
            continue;
        }
        const char c = typed[i];
        if (c == '\n' || c == '\r') {
            if (changed) onValueChanged.Invoke(text_);
            return End(true);
        }
        if (c == '\b') {
            if (caret_ > 0) {
                const size_t from = ByteOffset(text_, caret_ - 1);
                text_.erase(from, ByteOffset(text_, caret_) - from);
                --caret_;
                --count;
                changed = true;
            }
        } else if (c == '\x7f') {
            if (caret_ < count) {
                const size_t from = ByteOffset(text_, caret_);
                text_.erase(from, ByteOffset(text_, caret_ + 1) - from);
                --count;
                changed = true;
            }
        } else if (c == '\x02') {
            caret_ = std::max(0, caret_ - 1);
        } else if (c == '\x06') {
            caret_ = std::min(count, caret_ + 1);
        } else if (c == '\x01') {
            caret_ = 0;
        } else if (c == '\x05') {
            caret_ = count;
        } else if (static_cast<unsigned char>(c) >= 0x20 && (characterLimit <= 0 || count < characterLimit)) {
            text_.insert(ByteOffset(text_, caret_), typed.substr(i, n));
            ++caret_;
            ++count;
            changed = true;
        }
        i += n;
    }
    Refresh();
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::Blink() {
    if (!textComponent) return;
    const bool shown = std::fmod(Time::unscaledTime() - blinkSince_, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    if (shown == caretShown_) return;
    std::string& shownText = textComponent->text;
    // In place: a space keeps the text after the caret where it is while the bar is off.
    if (caretByte_ >= shownText.size() || (shownText[caretByte_] != '|' && shownText[caretByte_] != ' ')) return Refresh();
    shownText[caretByte_] = shown ? '|' : ' ';
    caretShown_ = shown;
}

void InputField::Refresh() {
    if (textComponent) {
        if (isFocused()) {
            // Every edit and caret move shows the caret and starts its blink afresh.
            const size_t at = ByteOffset(text_, caret_);
            textComponent->text.assign(text_, 0, at);
            textComponent->text += '|';
            textComponent->text.append(text_, at);
            caretByte_ = at;
            caretShown_ = true;
            blinkSince_ = Time::unscaledTime();
        } else {
            textComponent->text = text_;
        }
    }
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && !isFocused());
}

}  // namespace engine

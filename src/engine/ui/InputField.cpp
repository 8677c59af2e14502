/*
 * Edits a line of text while focused and mirrors it into a Text component with a blinking caret.
 * Update feeds typed input to Append and Backspace, LateUpdate runs the caret clock, and each
 * visible change goes through Show. The caret exists only in the displayed copy, never in the text
 * passed to listeners.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // as one.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

void InputField::Focus() {
    if (focused_) return;
    focused_ = true;
    // Restarting the clock makes the caret visible immediately.
    caretClock_ = 0.0f;
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls EndEdit again returns early instead of
    // firing it twice.
    focused_ = false;
    Show();
    onEndEdit.Invoke(text);
}

void InputField::Append(std::string_view typed) {
    bool changed = false;
    for (char ch : typed) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) continue;
        // A minus sign passes only as the first character.
        if (contentType == ContentType::IntegerNumber && !std::isdigit(c) && !(c == '-' && text.empty())) continue;
        if (characterLimit > 0 && (c & 0xC0) != 0x80 && CodePoints(text) >= size_t(characterLimit)) continue;
        text.push_back(ch);
        changed = true;
    }
    if (changed) {
        Show();
        onValueChanged.Invoke(text);
    }
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Remove one whole UTF-8 character.
    size_t n = text.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.erase(n);
    Show();
    onValueChanged.Invoke(text);
}

void InputField::Update() {
    if (!focused_) return;
    Input& in = engine().platform().input();
    if (!in.typedText().empty()) Append(in.typedText());
    if (in.GetBackspaceDown()) Backspace();
    if (in.GetSubmitDown()) engine().ui().SetFocus(nullptr); // ends the edit
}

void InputField::LateUpdate() {
    if (!focused_) return;
    bool before = std::fmod(caretClock_, 1.0f) < 0.5f;
    caretClock_ += time().unscaledDeltaTime;
    // The caret is on for the first half of each second. The text is rebuilt only when that phase
    // flips, as from 0.49 to 0.51, not every frame.
    if ((std::fmod(caretClock_, 1.0f) < 0.5f) != before) Show();
}

void InputField::OnDisable() {
    if (Engine* e = scene().engine(); e && e->ui().focusedField() == this) e->ui().SetFocus(nullptr);
    focused_ = false;
}

void InputField::Show() {
    bool caret = focused_ && std::fmod(caretClock_, 1.0f) < 0.5f;
    if (Text* t = textComponent.Get()) {
        shown_ = text;
        if (caret) shown_ += '|';
        // Typed markup must appear literally.
        t->richText = false;
        t->SetText(shown_);
    }
    if (Text* p = placeholder.Get()) p->gameObject()->SetActive(text.empty() && !focused_);
}

} // namespace engine::ui

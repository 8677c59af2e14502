#pragma once
// A one-line text entry: a tap focuses it, typed text and Backspace edit it, Enter or a tap
// elsewhere ends the edit and fires `onEndEdit` with the text.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber };
} // namespace engine::ui
template <> struct engine::EnumNames<engine::ui::ContentType> { static constexpr std::array names{"Standard", "IntegerNumber"}; };
namespace engine::ui {

class InputField : public Component {
public:
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Text> placeholder;
    std::string text;
    /// Most characters accepted; 0 = no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool interactable = true;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    static void Reflect(TypeBuilder<InputField>& t) {
        t.Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("text", &InputField::text)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("contentType", &InputField::contentType)
            .Field("interactable", &InputField::interactable);
    }

    bool isFocused() const { return focused_; }
    void Focus();
    /// Ends editing (fires onEndEdit when it was focused).
    void EndEdit();
    /// Adds typed text, keeping only what the content type allows.
    void Append(std::string_view typed);
    void Backspace();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Show();
    bool focused_ = false;
    float caretClock_ = 0.0f;
    std::string shown_;
};

} // namespace engine::ui

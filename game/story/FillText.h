#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace eng {
class Text;
}  // namespace eng
class DiaryPage;
struct PathData;

// One narration line of a diary page, typed character by character. When created it keeps its
// label's authored text, fits its rectangle's width to that text (so the pen's sweep ends where
// the line does) and empties the label; typing shows the written part and keeps the rest laid
// out but transparent, so the line never reflows.
class FillText : public eng::Behaviour {
    ENG_TYPE(FillText)
public:
    static constexpr int SPEED = 1;           // characters per tick
    static constexpr float INTERVAL = 0.05f;  // seconds per tick
    // World units per canvas unit of a page's narration canvas shown at its own size.
    static constexpr float PATH_SCALE = 0.05f;
    static constexpr std::string_view HIDDEN_OPEN = "<color=#00000000>";
    static constexpr std::string_view HIDDEN_CLOSE = "</color>";

    void Fields(eng::FieldVisitor& v) override;

    // Where the pen ends (the line's world position plus its rectangle's width in world units)
    // and how long the sweep takes: the typing time of the whole line.
    PathData GetPath() const;
    // Starts typing from where the line stands.
    void ShowContent();
    // The handwriting family of the line's language.
    void SetFont(std::string family);

    eng::Text* Label() const { return _text.get(); }
    const std::string& TextToWrite() const { return _textToWrite; }
    int CurrentCharIndex() const { return _currentCharIndex; }
    int LastCharIndex() const { return _lastCharIndex; }

    // The label after `revealed` UTF-16 units of `line`: the shown part, then the rest inside the
    // transparent colour tag. A character outside the basic plane shows once both units are in.
    static std::string TypedText(std::string_view line, int revealed);
    // Length of `line` in UTF-16 units (the count the typing and the sweep are timed by).
    static int Utf16Length(std::string_view line);

protected:
    void Awake() override;

private:
    eng::Routine Typing();
    void FitToText(eng::Text& label);
    void SetLabel(std::string text);

    eng::Ref<DiaryPage> _page;
    eng::Ref<eng::Text> _text;
    std::string _textToWrite;
    int _currentCharIndex = 0;
    int _lastCharIndex = 0;
    eng::RoutineHandle typing_;
};

/*
 * Types one narration line into its label, a UTF-16 unit per tick, and tells the caller where a
 * pen following the line ends and how long it takes. Awake must run first: it captures the
 * authored text, counts its units, fits the rectangle and blanks the label. The path and the
 * typing routine both depend on that count and on INTERVAL, which keeps the pen and the letters in
 * step.
 */
#include "game/story/FillText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/story/DiaryPage.h"
#include "game/story/PathData.h"
#include "game/story/TypedLine.h"

#include <algorithm>
#include <cmath>

void FillText::Fields(eng::FieldVisitor& v) { v("_page", _page); }

int FillText::Utf16Length(std::string_view line) { return TypedLine::Utf16Length(line); }

std::string FillText::TypedText(std::string_view line, int revealed) {
    return TypedLine::Reveal(line, revealed, HIDDEN_OPEN, HIDDEN_CLOSE);
}

void FillText::Awake() {
    _text = eng::Ref<eng::Text>(gameObject()->GetComponent<eng::Text>());
    if (eng::Text* label = _text.get()) {
        _textToWrite = label->text();
        _lastCharIndex = Utf16Length(_textToWrite);
        FitToText(*label);
        label->SetText("");
    } else {
        // The count stays 0 here, so typing ends at once and GetPath returns a zero-length,
        // zero-second sweep.
        eng::Log::Error("TW Error: FillText {} has no text label; the line stays empty", gameObject()->name());
    }
}

void FillText::FitToText(eng::Text& label) {
    eng::RectTransform* rect = label.rectTransform();
    if (!rect || _textToWrite.empty()) return;
    // Measured on the whole line, whatever part of it the label shows now.
    std::string shown = label.text();
    label.SetText(_textToWrite);
    const float width = label.layout().preferredWidth();
    // Puts back what was showing, so a font change halfway through typing leaves the written part
    // as it was.
    label.SetText(std::move(shown));
    if (std::isfinite(width) && width > 0.0f)
        rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, width);
}

void FillText::SetLabel(std::string text) {
    if (eng::Text* label = _text.get()) label->SetText(std::move(text));
}

void FillText::SetFont(std::string family) {
    if (eng::Text* label = _text.get()) {
        if (label->font() == family) return;
        label->SetFont(std::move(family));
        FitToText(*label);
        return;
    }
    // The page may choose the font before this line has woken; it fits itself when it does.
    if (eng::Text* label = gameObject()->GetComponent<eng::Text>()) label->SetFont(std::move(family));
}

PathData FillText::GetPath() const {
    // The rectangle's width in world units: PATH_SCALE times its canvas units on a page shown at
    // its own size, less on a page the diary shows smaller.
    float width = 0.0f;
    if (const eng::Text* label = _text.get()) {
        if (const eng::RectTransform* rect = label->rectTransform()) width = rect->rect().width * rect->lossyScale().x;
    }
    PathData path;
    path.Destination = transform()->position() + eng::Vector3(width, 0.0f, 0.0f);
    // A line of 40 units gives 40 * 0.05 = 2 seconds, matching the 40 waits in Typing.
    path.Duration = static_cast<float>(_lastCharIndex) * INTERVAL;
    return path;
}

void FillText::ShowContent() {
    // Two routines advancing the same index would double the speed. The index is not reset, so a
    // restart continues the line.
    if (typing_.IsRunning()) StopRoutine(typing_);
    typing_ = StartRoutine(Typing());
    if (!typing_) eng::Log::Error("TW Error: FillText {} is hidden and cannot be written", gameObject()->name());
}

eng::Routine FillText::Typing() {
    while (_currentCharIndex < _lastCharIndex) {
        co_await eng::WaitForSeconds(INTERVAL);
        _currentCharIndex = std::min(_currentCharIndex + SPEED, _lastCharIndex);
        // The last tick writes the plain line, without colour tags.
        SetLabel(_currentCharIndex < _lastCharIndex ? TypedText(_textToWrite, _currentCharIndex) : _textToWrite);
    }
}

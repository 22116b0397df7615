#pragma once

struct ScriptedEvent;

// A performer of stage scripts: a speech bubble or a scripted prop.
class IScriptedEvent {
public:
    virtual ~IScriptedEvent() = default;

    // Finishes now and reports to the story flow.
    virtual void CompleteEvent() = 0;
    // Performs the event.
    virtual void OnTrigger(const ScriptedEvent& se) = 0;
    // Starts an endless jiggle.
    virtual void StartJiggling() = 0;
};

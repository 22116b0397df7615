#pragma once

// A script that performers report to: the doll selection's dialogue or a story's stage script.
class IScriptedSequence {
public:
    virtual ~IScriptedSequence() = default;

    // The running event is over: fire the next one.
    virtual void GetNextEvent() = 0;
};

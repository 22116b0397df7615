#pragma once

#include "engine/assets/DataRecord.h"

#include <string>
#include <vector>

// A fixed text in every language, indexed by language id.
class StaticTextSO : public eng::DataRecord {
    ENG_RECORD(StaticTextSO)
public:
    std::vector<std::string> TextData;

    void Fields(eng::FieldVisitor& v) override { v("TextData", TextData); }
};

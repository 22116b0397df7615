#pragma once

#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace eng {

// Something loaded from content and shared: sprites, clips, prefabs, data records.
class Asset : public Object {
public:
    // The content path it was loaded from ("Stories/Story1"), empty for assets made in code.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    virtual std::string_view TypeName() const { return "Asset"; }

private:
    std::string path_;
};

}  // namespace eng

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Error lines about content, each naming the file and the JSON path:
// "Sets/Casual1.json: /children/2/components/0/_slotID: unknown field".
class ContentErrors {
public:
    // An empty pointer is an error about the whole file.
    void Add(std::string_view file, std::string_view pointer, std::string_view message);

    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    // "1 error", "3 errors".
    std::string Count() const;
    // Writes every line to the log as an error.
    void LogAll() const;

private:
    std::vector<std::string> lines_;
};

}  // namespace eng

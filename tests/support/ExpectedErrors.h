#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Autoryn::Testing
{
/// While one of these lives, logged errors are collected here instead of failing the test.
class ExpectedErrors
{
public:
    ExpectedErrors();
    ExpectedErrors(const ExpectedErrors&) = delete;
    ~ExpectedErrors();

    std::size_t Count() const { return Errors.size(); }
    /// Whether an error or a warning contained the text.
    bool Contains(std::string_view text) const;

    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;

private:
    ExpectedErrors* _outer;
};
}

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Autoryn::Fuzz
{
/// A reader of text that comes from outside the program.
struct Target
{
    std::vector<std::string> Samples; // Good inputs
    std::vector<std::string> Words;

    /// True when the input was taken, false when it was refused in good order. An exception is a finding.
    std::function<bool(const std::string& input)> Read;
};

Target FormulaTarget();
Target SaveTarget();
Target ConfigTarget();
Target TranslationTarget();
Target RichTextTarget();
}

#pragma once

#include "platform/base/Event.h"
#include <string>
#include <vector>

namespace Autoryn::World
{
/// Applies the stored saves one after another, and logs how each fared. It ends when it is dropped.
class MigrationTest final : public virtual Object
{
public:
    void Run();

private:
    void Next();
    void Apply(const std::string& saveText) const;
    void ReportFailure(std::string_view reason) const;
    void ScheduleNext();

    std::vector<std::string> _keys;
    size_t _position = 0; // Of the present key, counted from 1
    Connection _request;
    Connection _pause;
};
}

#pragma once

#include <map>
#include <memory>
#include <string>

namespace Autoryn::Testing
{
/// An S3-compatible store on this machine. It refuses every request that is not signed with its keys.
class SigningStore
{
public:
    static constexpr char AccessKeyId[] = "TESTKEY";
    static constexpr char SecretAccessKey[] = "not-a-real-secret";

    enum class Fault
    {
        None,
        ServerError,
        Cut,    // Hangs up in the middle of the body
        Portal, // Answers with a web page, as a network's sign-in does
    };

    struct Entry
    {
        std::string Body;
        std::map<std::string, std::string> Headers; // Of the upload, with names in lower case
    };

    SigningStore();
    ~SigningStore();

    std::string Endpoint() const;

    // Touch these only while no request is under way.
    std::map<std::string, Entry> Objects; // By "/bucket/key"
    Fault ReadFault = Fault::None;

private:
    struct State;
    std::unique_ptr<State> _state;
};
}

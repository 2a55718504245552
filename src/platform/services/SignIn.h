#pragma once

#include "platform/base/Ref.h"

namespace Autoryn
{
/// Tells who is playing.
class ISignIn : public virtual Object
{
public:
    virtual bool IsAuthenticated() const = 0;
    /// Empty while nobody is signed in.
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    /// Answers later, never inside the call.
    virtual void Authenticate(std::function<void(bool success)> completed) = 0;
};

/// Signs in as the user of the service settings, and fails when they name none.
class LocalSignIn final : public ISignIn
{
public:
    bool IsAuthenticated() const override { return !_userId.empty(); }
    std::string UserId() const override { return _userId; }
    std::string UserName() const override { return _userName; }
    void Authenticate(std::function<void(bool success)> completed) override;

private:
    std::string _userId;
    std::string _userName;
};
}

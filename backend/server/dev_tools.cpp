/*
 * Holds the development mailbox and the failure injector, each guarding its state with its own
 * mutex so request threads can share them. The mailbox keeps only the newest mail per address and
 * logs every one. The injector hands take() a canned failure while its count lasts and the path
 * starts with its prefix.
 */
#include "dev_tools.h"

#include <iostream>

namespace varn::local {

void DevMailbox::deliver(const DevMail& mail)
{
    {
        std::lock_guard lock(mutex_);
        // A later mail to the same address replaces the earlier one; the log line is written after
        // the lock is released.
        last_[mail.email] = mail;
    }
    std::cerr << "varn_local_supabase: mail to " << mail.email << " (" << mail.type << "): code " << mail.code
              << std::endl;
}

std::optional<DevMail> DevMailbox::lastTo(const std::string& email) const
{
    std::lock_guard lock(mutex_);
    const auto found = last_.find(email);
    if (found == last_.end())
        return std::nullopt;
    return found->second;
}

void FailureInjector::set(int status, int count, std::string pathPrefix)
{
    std::lock_guard lock(mutex_);
    status_ = status;
    // Status 0 clears, so any count sent with it is ignored.
    remaining_ = status == 0 ? 0 : count;
    prefix_ = std::move(pathPrefix);
}

std::optional<InjectedFailure> FailureInjector::take(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (status_ == 0 || remaining_ == 0 || path.rfind(prefix_, 0) != 0)
        return std::nullopt;
    // A count of -1 is never decremented, so it fails every matching request until cleared.
    if (remaining_ > 0)
        --remaining_;
    return InjectedFailure{status_,
                           {{"code", status_},
                            {"error_code", "injected_failure"},
                            {"msg", "Failure injected for testing"},
                            {"message", "Failure injected for testing"}}};
}

} // namespace varn::local

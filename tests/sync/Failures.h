#pragma once

#include "sync/Remote.h"

#include <gtest/gtest.h>
#include <string>

// The failure a call ends with; a call that does not fail fails the test.
template <typename Call> davsync::RemoteFailure failureOf(Call&& call) {
    try {
        call();
    } catch (const davsync::RemoteFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "the call did not fail";
    return davsync::RemoteFailure(davsync::Fault::Stopped, "(no failure)");
}

inline const std::string testPassword = "pa55-w0rd-kept-secret";

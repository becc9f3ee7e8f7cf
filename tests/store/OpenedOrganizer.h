#pragma once

#include "store/Database.h"
#include "support/TempOrganizer.h"

#include <gtest/gtest.h>
#include <memory>

namespace store_test {

// A test over an organizer made from the given content and opened as the organizer opens it.
class OpenedOrganizer : public ::testing::Test {
protected:
    void open(const store::NewDatabase& content) {
        organizer = std::make_unique<testing_support::TempOrganizer>(content);
        auto opened = store::openOrganizerDatabase(organizer->dir());
        ASSERT_TRUE(opened.problem.empty()) << opened.problem;
        connection = opened.connection;
    }
    std::unique_ptr<testing_support::TempOrganizer> organizer;
    std::shared_ptr<store::Connection> connection;
};

} // namespace store_test

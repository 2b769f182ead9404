// Stands in for the X window: the kit draws as usual and this keeps the
// titles and the finished page. KitTest installs it around each test and
// closes whatever a failed test left open.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/device.h"
#include "display/kit.h"

struct RecordingDevice final : Device {
  std::vector<std::string> titles; //!< every title shown, in order
  Page shown;                      //!< the page disfin showed
  int opened = 0, waited = 0;

  void open(const std::string& title) override {
    ++opened;
    titles.push_back(title);
  }
  void wait(const Page& page, const std::string& title) override {
    ++waited;
    shown = page;
    titles.push_back(title);
  }
};

class KitTest : public testing::Test {
protected:
  void SetUp() override { kit::use_device(&device); }
  void TearDown() override {
    kit::disini();
    kit::disfin();
    kit::use_device(nullptr);
  }

  RecordingDevice device;
};

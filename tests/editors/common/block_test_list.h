// The test classes of one test program, each file adding its own.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

using TestClassMaker = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestClassMaker>& BlockTestClasses() {
  static std::vector<TestClassMaker> makers;
  return makers;
}

struct BlockTestRegistration {
  explicit BlockTestRegistration(TestClassMaker maker) { BlockTestClasses().push_back(std::move(maker)); }
};

// A tiny benchmark registry: each bench file registers named runs that print their figures.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct BenchEntry {
  std::string name;
  std::function<void()> run;
};

std::vector<BenchEntry>& BenchRegistry();

struct BenchRegistrar {
  BenchRegistrar(const std::string& name, std::function<void()> run) { BenchRegistry().push_back({name, run}); }
};

inline double NowMicroseconds() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// Median and 99th percentile of a sample, in its own unit.
struct BenchStats {
  double median = 0, p99 = 0, min = 0, max = 0;
};
inline BenchStats Summarise(std::vector<double> v) {
  BenchStats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  s.min = v.front();
  s.max = v.back();
  return s;
}

// The folder of the repository's data, for benches that load the real content.
#ifndef ZARVO_SOURCE_DATA
#define ZARVO_SOURCE_DATA "data"
#endif

#pragma once
// Analytics collectors on 127.0.0.1 for the outbox tests. Collector answers every batch it
// takes with 200 and keeps its events; DyingCollector takes one batch whole and then dies
// before it answers, as a collector killed mid-batch does. httplib stays in the .cpp.
#include <memory>
#include <string>
#include <vector>

namespace analytics_test {

/// One event as a collector saw it.
struct Received {
  std::string id;
  std::string name;
  std::string line;  // the event object as sent
  long long dropped = 0;  // the batch's dropped count
};

/// A port on 127.0.0.1 that nothing listens on (for now).
int FreePort();

class Collector {
 public:
  /// Listens on `port` (127.0.0.1) until destroyed.
  explicit Collector(int port);
  ~Collector();
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;
  std::vector<Received> Events() const;
  int Batches() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

class DyingCollector {
 public:
  explicit DyingCollector(int port);
  ~DyingCollector();
  DyingCollector(const DyingCollector&) = delete;
  DyingCollector& operator=(const DyingCollector&) = delete;
  /// True once it has read a whole batch and died.
  bool Died() const;
  std::vector<Received> Events() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// The events of one batch body; empty when it is not a batch.
std::vector<Received> ParseBatch(const std::string& body);

}  // namespace analytics_test

#pragma once
// Fetching a file by address across frames. A request starts at once; the file is read on a
// worker thread and the request completes on the main thread at the start of a later frame
// (never in the frame that asked), so a routine waits for it:
//
//   auto request = engine::WebRequest::get("file:///" + path);
//   while (!request->done()) co_await engine::next_frame();
//   if (!request->error().empty()) ...
//
// Only "file:///" addresses are fetched: the game reads its own shipped files and nothing leaves
// the machine. Any other address completes with an error text, as does a missing or unreadable
// file. A file is read only when it is a regular one of at most max_file_size bytes.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WebRequest {
 public:
  // Starts fetching `address` through the runtime's request queue.
  static std::shared_ptr<WebRequest> get(std::string address);
  static constexpr std::size_t max_file_size = 64u << 20;  // a picture at most

  const std::string& address() const { return address_; }
  bool done() const { return done_; }
  // Empty when the request succeeded (or is not done yet).
  const std::string& error() const { return error_; }
  const std::vector<unsigned char>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }

  // The file a "file:///" address names, or an error text for any other address.
  struct Target {
    std::string path;
    std::string error;
  };
  static Target file_of(std::string_view address);

 private:
  friend class WebRequests;
  struct Result {
    std::vector<unsigned char> data;
    std::string error;
  };
  explicit WebRequest(std::string address) : address_(std::move(address)) {}
  static Result read(const std::string& address);

  std::string address_;
  std::future<Result> pending_;
  bool done_ = false;
  std::string error_;
  std::vector<unsigned char> data_;
};

// The runtime's queue of requests under way.
class WebRequests {
 public:
  ~WebRequests() { reset(); }
  void start(const std::shared_ptr<WebRequest>& request);
  // Start of a frame: completes every request whose worker has finished. With `wait_for_workers`
  // (headless play with a fixed frame time) it waits for each worker first, so a request always
  // completes in the frame after it was asked for.
  void complete_finished();
  void set_wait_for_workers(bool wait) { wait_for_workers_ = wait; }
  bool wait_for_workers() const { return wait_for_workers_; }
  // Without threads (a browser page without shared memory) each request is read when asked for
  // and completes at the start of the next frame, as a request whose worker was quick.
  void set_threads(bool threads) { threads_ = threads; }
  std::size_t pending() const { return pending_.size(); }
  // Waits for the workers and forgets every pending request (they never complete).
  void reset();

 private:
  std::vector<std::shared_ptr<WebRequest>> pending_;
  bool wait_for_workers_ = false;
  bool threads_ = true;
};

}  // namespace engine

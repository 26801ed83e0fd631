/*
 * Reads local files for requests and hands over the results between frames. Creating a request
 * puts it in the runtime's queue, where its read runs on a worker or at once, and a later pass
 * over the queue copies the outcome into the request. The worker returns its result through a
 * future and never touches the request's visible fields, which is why they need no lock.
 */
#include "platform/engine/web_request.h"

#include "platform/engine/file_read.h"
#include "platform/engine/runtime.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::get(std::string address) {
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(address)));
  runtime().web().start(request);
  return request;
}

WebRequest::Target WebRequest::file_of(std::string_view address) {
  constexpr std::string_view scheme = "file://";
  if (address.size() < scheme.size() || address.substr(0, scheme.size()) != scheme)
    return {{}, "refused to fetch \"" + std::string(address) +
                    "\": only file:/// addresses are read; nothing is fetched from the network"};
  std::string_view rest = address.substr(scheme.size());
  if (rest.empty() || rest[0] != '/')
    return {{}, "refused to fetch \"" + std::string(address) +
                    "\": a file address names no host (file:///path)"};
  // "file:///" in front of an absolute path gives "file:////path": one slash is the root.
  std::size_t first = rest.find_first_not_of('/');
  if (first == std::string_view::npos) return {"/", {}};
  return {"/" + std::string(rest.substr(first)), {}};
}

WebRequest::Result WebRequest::read(const std::string& address) {
  Result r;
  Target t = file_of(address);
  if (!t.error.empty()) {
    r.error = t.error;
    return r;
  }
  std::string bytes;
  if (const int problem = read_regular_file(t.path, max_file_size, bytes); problem != 0) {
    r.error = "cannot read " + t.path + ": " + read_problem(problem, max_file_size);
    return r;
  }
  r.data.assign(bytes.begin(), bytes.end());
  return r;
}

void WebRequests::start(const std::shared_ptr<WebRequest>& request) {
  if (threads_) {
    // std::async copies the address, so the worker does not depend on the request staying alive.
    request->pending_ = std::async(std::launch::async, &WebRequest::read, request->address_);
  } else {
    // No worker threads on this platform: read now; it completes with the next frame all the same.
    std::promise<WebRequest::Result> done;
    done.set_value(WebRequest::read(request->address_));
    request->pending_ = done.get_future();
  }
  pending_.push_back(request);
}

void WebRequests::complete_finished() {
  std::vector<std::shared_ptr<WebRequest>> still;
  for (auto& r : pending_) {
    // When waiting for workers the poll is skipped, and get() below blocks until the read is over.
    // Otherwise an unfinished request is kept, in order, for the next pass.
    if (!wait_for_workers_ &&
        r->pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      still.push_back(r);
      continue;
    }
    WebRequest::Result result = r->pending_.get();
    r->data_ = std::move(result.data);
    r->error_ = std::move(result.error);
    r->done_ = true;
  }
  pending_ = std::move(still);
}

void WebRequests::reset() {
  for (auto& r : pending_)
    if (r->pending_.valid()) r->pending_.wait();
  pending_.clear();
}

}  // namespace engine

// SPDX-License-Identifier: MIT
// One grid for the whole program, decoded once: from the data built into the program on
// first use, or where none is built in from bytes handed over later (the page fetches
// its grids). Grid has a default constructor and bool Load(std::span<const uint8_t>).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace gridmere {

template <typename Grid>
class SharedGrid {
 public:
  using BuiltIn = std::span<const std::uint8_t> (*)();
  explicit SharedGrid(BuiltIn builtIn) : builtIn_(builtIn) {}

  // The grid, safe from any thread; null when neither the built-in data nor bytes
  // provided give a valid one. Once published it is read without taking the lock.
  const Grid* Get() {
    const Grid* grid = published_.load(std::memory_order_acquire);
    if (grid != nullptr) {
      return grid;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!builtInTried_ && grid_ == nullptr) {
      builtInTried_ = true;
      const std::span<const std::uint8_t> builtIn = builtIn_();
      if (!builtIn.empty()) {
        Publish(builtIn);
      }
    }
    return grid_.get();
  }

  // Decodes bytes (copied; the caller may free them) as the program's grid. False when
  // they are not a valid grid, or when a grid is already in use.
  bool Provide(std::span<const std::uint8_t> bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return grid_ == nullptr && Publish(bytes);
  }

 private:
  // The caller holds the lock.
  bool Publish(std::span<const std::uint8_t> bytes) {
    auto grid = std::make_unique<Grid>();
    if (!grid->Load(bytes)) {
      return false;
    }
    grid_ = std::move(grid);
    published_.store(grid_.get(), std::memory_order_release);
    return true;
  }

  BuiltIn builtIn_;
  std::mutex mutex_;
  std::unique_ptr<Grid> grid_;
  std::atomic<const Grid*> published_{nullptr};
  bool builtInTried_ = false;
};

}  // namespace gridmere

// SPDX-License-Identifier: Apache-2.0
// Writing a file to the controller and reading one from it, chunk by chunk.
#pragma once

#include <cstdint>
#include <string>

#include "sender/protocol/connection.h"

namespace zelta::sender {

// Sends the local file under `sent_name` (first and last chunks carry it).
// Returns the file size once the controller has taken it all; 0 when the local
// file cannot be read (or is empty); kResultNotSent when a datagram cannot be
// sent or the controller takes nothing; kResultNoAnswer when it stops answering.
int write_file(Connection& connection, const std::string& local_path, const std::string& sent_name);

// The largest file read_file takes unless told otherwise.
constexpr std::uint32_t kMaxFetchedFile = 1u << 20;

// Fetches the controller's file `name` and stores it at local_path (replacing
// it only when the whole file has arrived). Returns the file size; 0 when the
// local file cannot be written; kResultNotSent when a datagram cannot be sent,
// the controller answers with a non-zero status, an answer does not fit its
// request, or the file is larger than max_size; kResultNoAnswer when it stops
// answering.
int read_file(Connection& connection, const std::string& name, const std::string& local_path,
              std::uint32_t max_size = kMaxFetchedFile);

}  // namespace zelta::sender

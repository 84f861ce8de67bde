// The answer to one request frame: decoded, checked against the running
// program's map and served from one look at the process image, so a read
// never mixes two cycles.
//
// While no program runs there is no map, and every request of a function
// served gets ILLEGAL DATA ADDRESS. A write sets each input it covers through
// ProcessImage::write_input; when the program is replaced between the check
// and the write and the new one lacks such an input, the client gets ILLEGAL
// DATA ADDRESS (the inputs before it in the request are set).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sender/ctl/process_image.h"

namespace zelta::sender {

// `frame` is complete as cut_frame found it.
void answer_request(ProcessImage& image, bool read_only, std::span<const std::uint8_t> frame,
                    std::vector<std::uint8_t>& answer);

}  // namespace zelta::sender

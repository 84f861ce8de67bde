// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/translation.h"

#include <algorithm>
#include <cstdio>

#include "core/code_page.h"
#include "core/link_table.h"
#include "core/scheme_builder.h"
#include "core/y7_file.h"
#include "core/y7_layout.h"
#include "platform/atomic_file.h"

namespace zelta::bxe {

namespace {

// Fills a 64-byte buffer, so longer results are cut short. Unused arguments default to zero and
// are ignored by patterns that name fewer: format("tmp_e%d_b%d", 2, 0) gives "tmp_e2_b0".
std::string format(const char* pattern, int a, int b = 0, int c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// A NOT costs no block: the negation rides on the link. Any mode other than inverted becomes
// inverted.
SourceRef invert(SourceRef ref) {
  ref.mode = ref.mode == kLinkInverted ? kLinkDirect : kLinkInverted;
  return ref;
}

// A block reference keeps the block's index in `kind`, which finish relies on when it indexes
// `level` with it.
bool is_block(SourceRef ref) { return ref.kind <= kMaxBlockKind; }

bool records_fit(const Scheme& scheme) {
  return scheme.blocks.size() <= static_cast<std::size_t>(kMaxBlocks) && scheme.inputs.size() <= kMaxRecordsPerKind &&
         scheme.temps.size() <= kMaxRecordsPerKind && scheme.outputs.size() <= kMaxRecordsPerKind &&
         scheme.constants.size() <= kMaxRecordsPerKind;
}

// The header and the names with their zero bytes within the u16 offset that
// ends the name table.
bool names_fit(const Scheme& scheme) {
  // Counting starts after the header and adds one zero byte per name. With the names "A" and "BC",
  // the table ends at kHeaderSize + 5.
  std::size_t end = y7::kHeaderSize;
  for (const std::string& name : scheme.names) end += name.size() + 1;
  return end <= y7::kMaxNameTableEnd;
}

// Makes every block through block(), which records its band at the same moment, so `bands_` stays
// parallel to the block table.
class Translator {
 public:
  Translator(const Algorithm& algorithm, const std::string& name)
      : algorithm_(algorithm), builder_(cp1251_to_stored(name)) {}

  Translation run() {
    Translation translation;
    add_variables();
    for (std::size_t e = 0; e < algorithm_.equations.size(); ++e) {
      // Band 0 is left to the blocks made by add_variables.
      band_ = static_cast<int>(e) + 1;
      add_equation(static_cast<int>(e), algorithm_.equations[e], translation.messages);
    }
    translation.scheme = builder_.scheme();
    translation.bands = std::move(bands_);
    // The scheme and bands are returned even when finish refuses them; write_translation skips
    // layout and writing when `ok` is false.
    translation.ok = finish(translation.scheme, translation.messages);
    return translation;
  }

 private:
  std::string stored(const std::string& name) const { return cp1251_to_stored(name); }

  // Once a table holds more than a file can, nothing more is added: the
  // translation fails anyway, and every addition searches the names, which
  // would make a long equation cost the square of its length. What they
  // return then only stands in for a record of a scheme that is dropped.
  bool full() const { return !records_fit(builder_.scheme()); }

  int block(const char* type, const std::vector<SourceRef>& pins, const std::string& instance = {}) {
    // Once full, no block is made and no band is recorded, so the two tables keep the same length.
    if (full()) return kMaxBlocks;
    bands_.push_back(band_);
    return builder_.block(type, instance, 0, 0, pins);
  }
  SourceRef input(const std::string& name, const char* type) {
    return full() ? unconnected() : builder_.input(name, type, 0, 0);
  }
  SourceRef temp(const std::string& name, SourceRef driver) {
    return full() ? unconnected() : builder_.temp(name, "BOOL", driver);
  }
  SourceRef constant(const char* text) { return full() ? unconnected() : builder_.constant("BOOL", text, 0, 0); }
  void output(const std::string& name, SourceRef driver) {
    if (!full()) builder_.output(name, "BOOL", 0, 0, driver);
  }
  void drive(SourceRef temp, SourceRef driver) {
    if (!full()) builder_.drive(temp, driver);
  }

  // Per variable: what an operand of it reads, and for a timer its preset.
  void add_variables() {
    // Three passes add the inputs, then the outputs, then the temps. Within each kind the records
    // follow the order of the variables.
    const std::size_t count = algorithm_.variables.size();
    operand_.resize(count);
    preset_.resize(count);
    timer_driven_.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
      const Variable& variable = algorithm_.variables[i];
      if (variable.kind != VariableKind::kInput) continue;
      const std::string name = stored(variable.name);
      const std::string tmp = "tmp_" + name;
      // A timer input adds only its TIME preset NAME_u. Its temp stays unconnected until the first
      // TON that uses it drives it, and it stays unconnected if no TON does.
      if (is_timer(variable)) {
        preset_[i] = input(name + "_u", "TIME");
        operand_[i] = temp(tmp, unconnected());
      } else if (is_analog(variable)) {
        const SourceRef value = input(name, "LREAL");
        const SourceRef threshold = input(name + "_u", "LREAL");
        // An analog operand is NAME >= NAME_u, computed by a GE block and held in tmp_NAME.
        operand_[i] = temp(tmp, block_output(block("GE", {value, threshold})));
      } else {
        const SourceRef value = input(name, "BOOL");
        // A boolean input goes through a MOVE into tmp_NAME. This way every operand of every kind
        // reads a temp.
        operand_[i] = temp(tmp, block_output(block("MOVE", {value})));
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Variable& variable = algorithm_.variables[i];
      if (variable.kind == VariableKind::kOutput) {
        // The output record reads the temp, which add_equation later drives from the equation for
        // this variable.
        operand_[i] = temp("tmp_" + stored(variable.name), unconnected());
        output(stored(variable.name), operand_[i]);
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Variable& variable = algorithm_.variables[i];
      // A temp variable keeps its own name, without the tmp_ prefix.
      if (variable.kind == VariableKind::kTemp) operand_[i] = temp(stored(variable.name), unconnected());
    }
  }

  // Evaluates a postfix term on a stack of references and returns the one left on top. For "a b
  // AND NOT", it pushes a and b, replaces them with AND(a, b), then inverts that link.
  SourceRef add_term(const Term& term) {
    std::vector<SourceRef> stack;
    for (const Op& op : term) {
      switch (op.kind) {
        case Op::kVariable: stack.push_back(operand_[static_cast<std::size_t>(op.index)]); break;
        // Any nonzero number is TRUE, and each occurrence asks the builder for a constant.
        case Op::kNumber: stack.push_back(constant(op.number != 0 ? "TRUE" : "FALSE")); break;
        case Op::kNot: stack.back() = invert(stack.back()); break;
        case Op::kAnd:
        case Op::kOr: {
          const SourceRef right = stack.back();
          stack.pop_back();
          stack.back() = block_output(block(op.kind == Op::kAnd ? "AND" : "OR", {stack.back(), right}));
          break;
        }
        case Op::kTimer: {
          const auto timer = static_cast<std::size_t>(op.index);
          // TON instances are named ton_0, ton_1 and so on, in creation order across the whole
          // scheme. Each one reads the operand on top and the input's preset.
          const int ton = block("TON", {stack.back(), preset_[timer]}, format("ton_%d", ton_count_++));
          // The first timer of an input drives its temp; a second use of the
          // same input gets a timer of its own, read directly.
          stack.back() = block_output(ton);
          // After this, operand_[timer] reads the first TON through the temp, so plain operands of
          // that timer variable see the first timer's output.
          if (!timer_driven_[timer]) {
            drive(operand_[timer], block_output(ton));
            timer_driven_[timer] = true;
            stack.back() = operand_[timer];
          }
          break;
        }
      }
    }
    return stack.back();
  }

  // MOVE for one source, OR with one pin per source for several.
  int combine(const std::vector<SourceRef>& sources) {
    return sources.size() == 1 ? block("MOVE", sources) : block("OR", sources);
  }

  // Each term goes through a MOVE into tmp_eE_bB_dD, and the terms of a piece are combined into
  // tmp_eE_bB. For example, equation 0, piece 1, term 2 is tmp_e0_b1_d2.
  void add_equation(int e, const Equation& equation, std::vector<Message>& messages) {
    std::vector<SourceRef> pieces;
    for (std::size_t b = 0; b < equation.pieces.size(); ++b) {
      std::vector<SourceRef> terms;
      const Piece& piece = equation.pieces[b];
      for (std::size_t d = 0; d < piece.terms.size(); ++d) {
        const int move = block("MOVE", {add_term(piece.terms[d])});
        terms.push_back(
            temp(format("tmp_e%d_b%d_d%d", e, static_cast<int>(b), static_cast<int>(d)), block_output(move)));
      }
      pieces.push_back(temp(format("tmp_e%d_b%d", e, static_cast<int>(b)), block_output(combine(terms))));
    }

    std::vector<SourceRef> results;
    // The equation needs at least one piece; the first piece counts as reached without any latch.
    SourceRef reached = pieces[0];
    if (equation.pieces[0].mode == kAfterDoubleArrow) results.push_back(reached);
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      // Latch Z for piece k works as Z = reached OR (piece_k AND Z): it is set once the previous
      // stage is reached and held while piece k stays true. The hold AND reads Z before the OR
      // that drives Z exists, so finish treats that link as feedback.
      const SourceRef latch = temp(format("e%d_Z%d", e, static_cast<int>(k)), unconnected());
      const int hold = block("AND", {pieces[k], latch});
      drive(latch, block_output(block("OR", {reached, block_output(hold)})));
      // The next stage is Z AND piece_k, and the following piece chains from it.
      reached = temp(format("tmp_bl_%d", latch_count_++), block_output(block("AND", {latch, pieces[k]})));
      if (equation.pieces[k].mode == kAfterDoubleArrow) results.push_back(reached);
    }

    const Variable& target = algorithm_.variables[static_cast<std::size_t>(equation.target)];
    // With no double-arrow piece, the target's temp stays undriven. Only a warning is added, and
    // the translation still succeeds.
    if (results.empty()) {
      messages.push_back(Message{"Warning",
                                 cp1251_to_utf8(target.name) + ": нет части после \"=>\", цель не управляется",
                                 MessageIcon::kExclamation});
      return;
    }
    drive(operand_[static_cast<std::size_t>(equation.target)], block_output(combine(results)));
  }

  // Columns by depth in evaluation order; a block read before it is built (a
  // latch's own state) is feedback and does not count. The depth bounds what
  // a diagram can show.
  bool finish(Scheme& scheme, std::vector<Message>& messages) const {
    if (!records_fit(scheme) || !names_fit(scheme)) return too_big(messages);
    std::vector<int> level(scheme.blocks.size(), 0);
    int deepest = 0;
    for (std::size_t i = 0; i < scheme.blocks.size(); ++i) {
      for (SourceRef pin : scheme.blocks[i].pins) {
        // A temp is followed one step, to its driver. Inputs, constants and unconnected temps add
        // no depth.
        if (pin.kind == kSourceTemp) pin = scheme.temps[pin.index].source;
        // Each block's level is one more than the deepest earlier block it reads. If block 3 reads
        // block 1 (level 2) and block 2 (level 0), block 3 gets level 3.
        if (is_block(pin) && pin.kind < i) level[i] = std::max(level[i], level[pin.kind] + 1);
      }
      // Blocks stand at x = level + 1 and outputs one column further right, so level 50 or more is
      // refused.
      if (level[i] >= kMaxLevels) return too_big(messages);
      deepest = std::max(deepest, level[i]);
      // The link table takes its feedback flags from the columns: a block
      // stands right of everything it reads that was made before it.
      scheme.blocks[i].x = static_cast<std::uint8_t>(level[i] + 1);
    }
    // With deepest 4, the blocks reach x = 5 and the outputs stand at x = 6.
    for (OutputRec& output : scheme.outputs) output.x = static_cast<std::uint8_t>(deepest + 2);
    build_link_table(scheme);
    // When count_links refuses the link table, the same too-big stop box is given.
    if (!count_links(scheme)) return too_big(messages);
    return true;
  }

  static bool too_big(std::vector<Message>& messages) {
    messages.push_back(scheme_too_big_message());
    return false;
  }

  const Algorithm& algorithm_;
  SchemeBuilder builder_;
  std::vector<SourceRef> operand_;
  std::vector<SourceRef> preset_;
  std::vector<bool> timer_driven_;
  std::vector<int> bands_;
  int band_ = 0;
  int ton_count_ = 0;
  int latch_count_ = 0;
};

}  // namespace

Message scheme_too_big_message() { return Message{"Error", "Алгоритм не помещается в схему", MessageIcon::kStop}; }

Translation translate(const Algorithm& algorithm, const std::string& name) { return Translator(algorithm, name).run(); }

// Strips the folder and only the last extension, and a leading dot is kept: "d/.a1" stays ".a1",
// and "d\\x.y.a1" gives "x.y".
std::string scheme_name_of(const std::string& algorithm_path) {
  const std::size_t slash = algorithm_path.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? algorithm_path : algorithm_path.substr(slash + 1);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem;
}

std::string scheme_path_of(const std::string& algorithm_path, const std::string& directory) {
  const std::string file = scheme_name_of(algorithm_path) + ".y7";
  if (directory.empty()) return file;
  // Only '/' counts as a trailing separator, so a directory ending in a backslash still gets "/"
  // added.
  return directory.back() == '/' ? directory + file : directory + "/" + file;
}

bool write_scheme(const std::string& path, const Scheme& scheme) {
  const std::vector<std::uint8_t> bytes = scheme_bytes(scheme);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return platform::write_file_atomically(path, text) == platform::WriteStatus::ok;
}

}  // namespace zelta::bxe

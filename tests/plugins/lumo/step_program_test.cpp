// The flat program's gathering of call arguments on hand-made programs.
#include "plugins/lumo/step_program.h"

#include <gtest/gtest.h>

namespace zelta::lumo {
namespace {

double subtract(const double* x, std::size_t, ClockMs) { return x[0] - x[1]; }

// Values: a and b feed the pins of a SUB through copies; between the copies
// and the call, `between` may overwrite a.
struct Fixture {
  double a = 10, b = 3, other = 100;
  double pins[2] = {0, 0};
  double result = 0;

  StepProgram program(bool overwrite_a_between, OpKind second_copy) {
    StepProgram p;
    p.ops.push_back(Op{&a, &pins[0], nullptr, 0, 0, OpKind::kCopy});
    p.ops.push_back(Op{&b, &pins[1], nullptr, 0, 0, second_copy});
    if (overwrite_a_between) p.ops.push_back(Op{&other, &a, nullptr, 0, 0, OpKind::kCopy});
    p.ops.push_back(Op{pins, &result, subtract, 0, 2, OpKind::kCall});
    return p;
  }
};

TEST(StepProgram, CallsReadTheValuesTheirPinsWouldHoldAtTheCall) {
  struct Case {
    bool overwrite_a_between;
    OpKind second_copy;
    std::size_t ops_left;  // after gathering
    double result;
  } cases[] = {
      // Both copies plain, their sources untouched: the call reads a and b.
      {false, OpKind::kCopy, 1, 7},
      // a changes after its copy: that copy stays, the call reads its pin.
      {true, OpKind::kCopy, 3, 7},
      // A converting copy stays; the plain one is still gathered.
      {false, OpKind::kToBool, 2, 11},
  };
  for (const Case& c : cases) {
    Fixture f;
    StepProgram program = f.program(c.overwrite_a_between, c.second_copy);
    gather_call_arguments(program);
    EXPECT_EQ(program.ops.size(), c.ops_left);
    run_program(program, nullptr);
    EXPECT_EQ(f.result, c.result) << c.ops_left;
  }
}

TEST(StepProgram, ACallWithoutCopiesKeepsReadingItsPins) {
  Fixture f;
  f.pins[0] = 5;
  f.pins[1] = 1;
  StepProgram program;
  program.ops.push_back(Op{f.pins, &f.result, subtract, 0, 2, OpKind::kCall});
  gather_call_arguments(program);
  ASSERT_EQ(program.ops.size(), 1u);
  EXPECT_EQ(program.ops[0].kind, OpKind::kCall);
  run_program(program, nullptr);
  EXPECT_EQ(f.result, 4);
}

}  // namespace
}  // namespace zelta::lumo

// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/runner.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "compiler/transliteration.h"
#include "core/scheme.h"
#include "platform/atomic_file.h"
#include "platform/package_file.h"
#include "plugins/shp/result_message.h"
#include "tools/y7test/plan.h"
#include "tools/y7test/plugin_engine.h"
#include "tools/y7test/verdict.h"

namespace zelta::y7test {

namespace {

namespace fs = std::filesystem;

// A fresh folder for an engine's files, removed with all it holds.
class WorkFolder {
 public:
  // mkdtemp fills in the XXXXXX in place and creates the folder; on failure path_ stays empty,
  // which run_test_file checks.
  WorkFolder() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "y7test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~WorkFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void print_errors(std::FILE* err, const std::string& path, const std::vector<ReadError>& errors) {
  for (const ReadError& e : errors) std::fprintf(err, "%s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
}

// Only the cases whose name holds the pattern.
void select_cases(TestFile& file, const std::string& pattern) {
  // Plain substring match: "stop" keeps both "stop early" and "hard stop"; an empty pattern keeps
  // every case.
  if (pattern.empty()) return;
  std::erase_if(file.cases, [&](const Case& c) { return c.name.find(pattern) == std::string::npos; });
}

// Only runa and lumo need a bound plug-in; a failed bind becomes an error run carrying its reason.
EngineRun run_engine(Engine engine, Engines& engines, const Target& target, const Plan& plan) {
  if (engine == Engine::kCompiled) return run_compiled(engines.tools(), target, plan);
  std::string reason;
  const shp::Plugin* plugin = engines.plugin(engine, reason);
  if (!plugin) return {RunStatus::kError, reason, {}};
  return run_in_plugin(*plugin, engine, target, plan);
}

void print_case(std::FILE* out, const std::string& path, const CaseResult& c) {
  // Indexed by Outcome, so the order must stay kPassed, kFailed, kSkipped.
  static const char* const kWords[] = {"PASS", "FAIL", "SKIP"};
  std::fprintf(out, "%s %s:%d: %s", kWords[static_cast<int>(c.outcome)], path.c_str(), c.line, c.name.c_str());
  if (!c.message.empty()) std::fprintf(out, ": %s", c.message.c_str());
  std::fputc('\n', out);
}

}  // namespace

Engines::~Engines() {
  shp::unbind_plugin(runa_);
  shp::unbind_plugin(lumo_);
}

// A non-null library marks a plug-in already bound, so each is bound at most once per Engines,
// from the package file named after the engine, such as runa.so.
const shp::Plugin* Engines::plugin(Engine engine, std::string& reason) {
  shp::Plugin& plugin = engine == Engine::kRuna ? runa_ : lumo_;
  if (plugin.library) return &plugin;
  const std::string file = platform::find_package_file(std::string(engine_name(engine)) + ".so");
  const int bound = shp::bind_plugin(plugin, file, &reason);
  if (bound == shp::kBound) return &plugin;
  // Puts the file and the bind result before what bind_plugin wrote.
  reason = file + ": " + shp::result_report(shp::Call::kBind, bound) + ": " + reason;
  return nullptr;
}

bool run_test_file(const std::string& path, const RunSettings& settings, Engines& engines, FileResult& result,
                   std::FILE* out, std::FILE* err) {
  // Reset first, so even a false return leaves the path in result.
  result = FileResult{path, "", {}};
  std::string text;
  if (!platform::read_regular_file(path, text)) {
    std::fprintf(err, "%s: cannot read the test file\n", path.c_str());
    return false;
  }
  TestFile file;
  const std::vector<ReadError> errors = read_test_file(text, file);
  if (!errors.empty()) {
    print_errors(err, path, errors);
    return false;
  }
  select_cases(file, settings.pattern);
  // The command-line engine wins over the file's engine line.
  const Engine engine = settings.engine.value_or(file.engine);
  result.engine = engine_name(engine);

  std::error_code error;
  // Relative to the test file's folder, then normalized, so a/t/../s.scheme is shown as
  // a/s.scheme.
  const fs::path scheme_path = fs::absolute(fs::path(path).parent_path() / file.scheme, error).lexically_normal();
  Scheme scheme;
  construct(scheme, scheme_path.string());
  // A failure points at LINE while a skip keeps each case's own line; seconds stay 0 as nothing
  // ran.
  auto all_cases = [&](Outcome outcome, int line, const std::string& message) {
    for (const Case& c : file.cases) {
      result.cases.push_back({c.name, outcome == Outcome::kFailed ? line : c.line, outcome, message, 0});
      print_case(out, path, result.cases.back());
    }
  };
  // A scheme that will not load fails every case yet returns true; only read and plan errors
  // return false.
  if (!scheme.ok()) {
    all_cases(
        Outcome::kFailed, file.scheme_line,
        "cannot read the scheme " + scheme_path.string() + " (load status " + std::to_string(scheme.status) + ")");
    return true;
  }
  Plan plan;
  const std::vector<ReadError> plan_errors = make_plan(file, items_of(scheme), plan);
  if (!plan_errors.empty()) {
    print_errors(err, path, plan_errors);
    return false;
  }
  // Removed, with the engine's files, when run_test_file returns.
  const WorkFolder work;
  if (work.path().empty()) {
    all_cases(Outcome::kFailed, file.scheme_line, "cannot make a temporary folder");
    return true;
  }
  // The class name comes from the scheme's first name.
  const Target target{scheme_path.string(), scheme_path.parent_path().string(), compiler::class_name(scheme.name(0)),
                      file.period_ms, work.path()};
  const EngineRun run = run_engine(engine, engines, target, plan);
  if (run.status != RunStatus::kRan) {
    const std::string reason = std::string(engine_name(engine)) + ": " + run.reason;
    // A skipped engine skips every case; any other status but kRan fails them at the scheme line.
    all_cases(run.status == RunStatus::kSkipped ? Outcome::kSkipped : Outcome::kFailed, file.scheme_line, reason);
    return true;
  }
  // run.runs is indexed like plan.cases; a passing case reports its own line, a failing one the
  // line of its earliest failing expectation.
  for (std::size_t i = 0; i < plan.cases.size(); ++i) {
    const PlannedCase& planned = plan.cases[i];
    const Verdict verdict = judge(plan, planned, run.runs[i]);
    result.cases.push_back({planned.source->name, verdict.passed ? planned.source->line : verdict.line,
                            verdict.passed ? Outcome::kPassed : Outcome::kFailed, verdict.message,
                            run.runs[i].seconds});
    print_case(out, path, result.cases.back());
  }
  return true;
}

}  // namespace zelta::y7test

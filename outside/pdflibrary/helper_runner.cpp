#include "helper_runner.h"

namespace {

constexpr size_t kMaxOutputBytes = 4096;
constexpr int kHelperOk = 0;

} // namespace

HelperRunner::Outcome HelperRunner::Run(const CString& program,
                                        const std::vector<CString>& arguments,
                                        const platform::ProcessLimits& limits, DWORD timeoutMs,
                                        std::string* output) {
    platform::ChildProcess child;
    if (!child.Start(program, arguments, limits, kMaxOutputBytes))
        return {};
    child.Wait(timeoutMs);
    if (output)
        *output = child.Output();
    const bool exited = child.GetOutcome() == platform::ChildProcess::Outcome::Exited;
    return {exited, exited && child.ExitCode() == kHelperOk};
}

// Runs the helper programs, one process per command: none is left running between imports.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/system/process.h"

#include <string>
#include <vector>

class HelperRunner {
public:
    // How a run ended: `ran` when the helper ended by itself, `ok` when it also succeeded.
    struct Outcome {
        bool ran = false;
        bool ok = false;
    };

    HelperRunner() = default;
    HelperRunner(const HelperRunner&) = delete;
    HelperRunner& operator=(const HelperRunner&) = delete;

    // Runs `program` with `arguments` under `limits`, killed after `timeoutMs`; its standard
    // output (the first 4 KB) goes to `output`.
    Outcome Run(const CString& program, const std::vector<CString>& arguments,
                const platform::ProcessLimits& limits, DWORD timeoutMs, std::string* output);
};

/*
 * Feeds each engine trace line, as JSON text, to the line file while the object lives.
 */
#include "app/trace_file.hpp"

#include "engine/log/trace.hpp"

namespace app {

TraceFile::TraceFile(const std::string& path) : file(path, "trace") {
    engine::Trace::SetSink([this](const nlohmann::json& line) { file.Add(line.dump()); });
}

TraceFile::~TraceFile() {
    // The sink captures `this`, so it must go before `file` does.
    engine::Trace::SetSink({});
}

}  // namespace app

#include "app/trace_file.hpp"

#include <stdexcept>

#include "engine/log/trace.hpp"

namespace app {

TraceFile::TraceFile(const std::string& path) : out(path, std::ios::trunc) {
    if (!out) throw std::runtime_error("cannot write trace '" + path + "'");
    engine::Trace::SetSink([this](const nlohmann::json& line) { out << line.dump() << '\n'; });
}

TraceFile::~TraceFile() {
    engine::Trace::SetSink({});
    out.flush();
}

}  // namespace app

/*
 * Turns the exception being handled into an error line: a component's goes back through the
 * world's guard, any other culprit's is formatted here.
 */
#include "core/utils/guarded_call.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"

namespace Tallfern::Core::Runtime::Utils {

void ReportFailure(const char* step, const std::type_info& culprit, engine::Component* component) {
    // Must run inside a catch block, where this is not null; the pointer lets the exception be
    // thrown again below.
    const std::exception_ptr error = std::current_exception();
    if (component != nullptr) {
        // The world's own guard writes the line, so both read the same.
        engine::World::Current().Guard(*component, step, [&error] { std::rethrow_exception(error); });
        return;
    }
    // Stays as it is for a thrown object that does not derive from std::exception.
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    engine::Log::Error(std::string("Exception in ") + step + " of (" + engine::detail::TypeName(culprit) +
                       "): " + what);
}

}  // namespace Tallfern::Core::Runtime::Utils

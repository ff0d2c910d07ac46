# Every library comes from Debian's packages; ./dev installs them.
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# Bullet's own CMake config is broken on Debian; pkg-config is not.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# libstb.so already holds the implementations: never define *_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(BOSS_ARENA_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(BOSS_ARENA_BENCH)
  find_package(benchmark CONFIG REQUIRED)
  find_package(Boost 1.74 REQUIRED)
endif()

# Every library comes from a Debian package that scripts/bootstrap.sh installs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(PANGOFC REQUIRED IMPORTED_TARGET pangoft2 fontconfig)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-svg cairo-pdf cairo-png)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
find_package(ICU REQUIRED COMPONENTS uc i18n)

# ICU comes as shared libraries, and as archives (code, and its data as one large object). A target
# whose TESSARO_STATIC_RUNTIME property is on links the archives: the dynamic linker then has no ICU
# symbols to bind at start, and only the pages of ICU the program touches are mapped. The tests keep the
# shared libraries, which link faster and take a fraction of the disk.
find_library(TESSARO_ICU_I18N_ARCHIVE libicui18n.a REQUIRED)
find_library(TESSARO_ICU_UC_ARCHIVE libicuuc.a REQUIRED)
find_library(TESSARO_ICU_DATA_ARCHIVE libicudata.a REQUIRED)
set(tessaro_static_runtime "$<BOOL:$<TARGET_PROPERTY:TESSARO_STATIC_RUNTIME>>")
add_library(tessaro_icu INTERFACE)
target_link_libraries(tessaro_icu INTERFACE
  "$<$<NOT:${tessaro_static_runtime}>:ICU::uc>"
  "$<$<NOT:${tessaro_static_runtime}>:ICU::i18n>"
  "$<${tessaro_static_runtime}:${TESSARO_ICU_I18N_ARCHIVE}>"
  "$<${tessaro_static_runtime}:${TESSARO_ICU_UC_ARCHIVE}>"
  "$<${tessaro_static_runtime}:${TESSARO_ICU_DATA_ARCHIVE}>"
  "$<${tessaro_static_runtime}:${CMAKE_DL_LIBS}>")
target_include_directories(tessaro_icu INTERFACE ${ICU_INCLUDE_DIRS})
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
if(TESSARO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TESSARO_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

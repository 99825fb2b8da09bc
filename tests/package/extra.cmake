# The package tests check what scripts/package builds into build-package/. The build is a test
# of its own that the others need (the fixture "package"): it builds once, or keeps packages
# already built from these very sources, and is skipped (77) where dpkg-buildpackage is missing.
# A package build takes a minute or more alongside the other tests: its tests carry the label
# "package" (ctest -LE package leaves them out) and a long time-out.
target_compile_definitions(test_package PRIVATE CB_PACKAGE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                CB_PROJECT_VERSION="${PROJECT_VERSION}")
add_test(NAME package.build
         COMMAND sh -c "command -v dpkg-buildpackage >/dev/null || exit 77; exec \"$0\" --reuse"
                 ${PROJECT_SOURCE_DIR}/scripts/package)
set_tests_properties(package.build PROPERTIES FIXTURES_SETUP package SKIP_RETURN_CODE 77
                                              TIMEOUT 1800 LABELS package)
set(test_properties TIMEOUT 1800 LABELS package FIXTURES_REQUIRED package)

# Linked as the program is: libgps's calls land in the program's loader of it and the location
# service comes from the program's module, and with --as-needed neither libgps nor Qt
# Positioning is among the test's DT_NEEDED, so the test sees when each is opened.
target_sources(test_gps_on_demand PRIVATE ${PROJECT_SOURCE_DIR}/src/shell/on_demand/gps_on_demand.cpp)
target_compile_definitions(test_gps_on_demand PRIVATE CB_LIBGPS_SONAME="${CB_LIBGPS_SONAME}")
target_link_libraries(test_gps_on_demand PRIVATE ${CMAKE_DL_LIBS})
target_link_options(test_gps_on_demand PRIVATE LINKER:--as-needed)
cb_location_module(test_gps_on_demand)

// Writes an .osm file again as .osm.pbf with libosmium, so the tests read the same course
// through both readers. Usage: osm_to_pbf IN.osm OUT.osm.pbf (see make_fixtures.py).
#include <cstdio>
#include <exception>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/xml_input.hpp>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: osm_to_pbf IN.osm OUT.osm.pbf\n", stderr);
    return 2;
  }
  try {
    osmium::io::Reader reader{argv[1]};
    osmium::io::Header header = reader.header();
    header.set("generator", "osm_to_pbf");
    osmium::io::Writer writer{argv[2], header, osmium::io::overwrite::allow};
    while (osmium::memory::Buffer buffer = reader.read()) writer(std::move(buffer));
    writer.close();
    reader.close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

# add_conformance_part called with a keyword it does not know (LINKS, which
# it once documented): the configuration must stop naming it, not drop it.
include(${HELPERS})
add_conformance_part(example SOURCES example.cpp LINKS conformance_model)
message(FATAL_ERROR "add_conformance_part accepted LINKS")

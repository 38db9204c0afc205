#!/bin/bash -eu
# ClusterFuzzLite runs this; the build is the one OSS-Fuzz runs.
exec bash "$SRC/jsoncpp-conformance/fuzz/oss-fuzz/build.sh"

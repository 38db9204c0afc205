#!/bin/bash -eu
# OSS-Fuzz and ClusterFuzzLite build: uses only what they give ($CC, $CXX,
# $CFLAGS, $CXXFLAGS, $LIB_FUZZING_ENGINE, $SRC, $WORK, $OUT) and puts the
# target, its seed corpus, dictionary, options and known kinds in $OUT.
# The project is expected at $SRC/jsoncpp-conformance.
project=$SRC/jsoncpp-conformance
build=$WORK/conformance-fuzz
# jsoncpp and simdjson checked out beside the project (the Dockerfile) are
# built here with the same flags, so the library's own branches guide the
# engine too. Without them, the installed packages are used.
prefix=$WORK/prefix
for library in jsoncpp simdjson; do
  [ -d "$SRC/$library" ] || continue
  cmake -S "$SRC/$library" -B "$WORK/$library" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
    -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF
  cmake --build "$WORK/$library" --parallel "$(nproc)" --target install
done
# CXXFLAGS carry the sanitizer and -fsanitize=fuzzer-no-link: every object,
# our checks included, is instrumented; the engine is linked into the
# target only.
cmake -S "$project" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DBUILD_TESTING=OFF -DJSONCPP_CONFORMANCE_BENCHMARKS=OFF \
  -DCONFORMANCE_FUZZ=ON -DCONFORMANCE_FUZZ_ENGINE="$LIB_FUZZING_ENGINE" \
  -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$build" --parallel "$(nproc)" --target conformance_fuzzer conformance_runner
cp "$build/fuzz/conformance_fuzzer" "$OUT/"
cp "$project/fuzz/jsoncpp.dict" "$OUT/conformance_fuzzer.dict"
cp "$project/fuzz/conformance_fuzzer.options" "$OUT/"
# The target reads conformance_fuzzer.known beside itself.
bash "$project/fuzz/merged_known.sh" >"$OUT/conformance_fuzzer.known"
# The fuzzing machine has no jsoncpp or simdjson: the shared ones the target
# loads go beside it, where its run path ($ORIGIN/lib) finds them.
mkdir -p "$OUT/lib"
ldd "$OUT/conformance_fuzzer" | awk '$1 ~ /^lib(jsoncpp|simdjson)/ { print $3 }' |
  while read -r library; do cp -L "$library" "$OUT/lib/"; done
# The runner, built with this build's sanitizer, runs the generator.
ASAN_OPTIONS=detect_leaks=0 bash "$project/fuzz/seed_corpus.sh" \
  "$build/conformance/conformance_runner" "$WORK/seeds"
rm -f "$OUT/conformance_fuzzer_seed_corpus.zip"
(cd "$WORK/seeds" && find . -type f -print0 | sort -z |
   xargs -0 zip -q -j "$OUT/conformance_fuzzer_seed_corpus.zip")

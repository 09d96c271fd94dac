# A thin wrapper over CMake: `make run` and `make test` are all a newcomer needs.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test sanitize-test bench fuzz format clean windows-test

all: build

# Debian packages the build needs beyond a fresh machine's compilers and GoogleTest; installed
# with apt-get when missing (as root, or through sudo).
DEPS = libcli11-dev nlohmann-json3-dev
deps:
	@missing=""; for pkg in $(DEPS); do dpkg -s $$pkg >/dev/null 2>&1 || missing="$$missing $$pkg"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing$$missing"; \
	  sudo=""; [ "$$(id -u)" = 0 ] || sudo=sudo; \
	  $$sudo apt-get update && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds, writes the example profiles once, and starts the program among them.
run: build
	@test -f examples/.complete || $(BUILD)/make_example_profiles --folder examples
	cd examples && ../$(BUILD)/superpose

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DSUPERPOSE_SANITIZE=ON $(CMAKE_FLAGS)"

bench:
	$(MAKE) build BUILD=build-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)"
	bench/run_benchmarks.sh build-release

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-release

# The Windows version, cross-built with mingw-w64; its test suite runs under wine.
windows-test:
	BUILD=build-windows JOBS=$(JOBS) .ci/windows-test.sh

# libFuzzer targets, each run for FUZZ_SECONDS (default 60); clang and its fuzzer runtime are
# installed when missing. New corpus entries go to build-fuzz/corpus, the seeds stay in fuzz/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_parse_real fuzz_parse_integer fuzz_record_reader fuzz_dialogue
fuzz:
	@if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1; then \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang libclang-rt-14-dev; \
	fi
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSUPERPOSE_FUZZ=ON -DSUPERPOSE_TESTS=OFF
	cmake --build build-fuzz --target fuzz_targets -j $(JOBS)
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$target; \
	  echo "== $$target for $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    $$(test -f fuzz/$$target.dict && echo -dict=fuzz/$$target.dict) \
	    build-fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

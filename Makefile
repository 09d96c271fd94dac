# A thin wrapper over CMake: `make run` and `make test` are all a newcomer needs. Each target
# first installs the Debian packages it needs when they are missing.
BUILD ?= build
BUILD_WINDOWS ?= build-windows
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

# The Debian packages that the targets need.
BUILD_PACKAGES = g++ cmake libgtest-dev libgmock-dev libcli11-dev nlohmann-json3-dev
TEST_PACKAGES = groff-base mandoc
DEB_PACKAGES = dpkg-dev file
WINDOWS_PACKAGES = cmake googletest g++-mingw-w64-x86-64 wine wine64 libcli11-dev \
	nlohmann-json3-dev

# apt-get as root, or through sudo for a user.
SUDO = $(if $(filter 0,$(shell id -u)),,sudo)
# Installs those of the given Debian packages that are not installed yet.
define need-packages
	@missing=""; for pkg in $(1); do \
	  dpkg -s $$pkg 2>/dev/null | grep -q '^Status: install ok installed' || missing="$$missing $$pkg"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing the missing Debian packages:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

.PHONY: all deps configure build run test sanitize-test bench fuzz format clean windows-test \
	install package package-deb package-windows

all: build

# What the build needs, installed when missing.
deps:
	$(call need-packages,$(BUILD_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds the program and the example tool only, writes the example profiles once, and starts
# the program among them.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target superpose superpose-examples
	@test -f examples/.complete || $(BUILD)/superpose-examples --folder examples
	cd examples && $(abspath $(BUILD))/superpose

test: configure
	$(call need-packages,$(TEST_PACKAGES))
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The program, superpose-examples, the manual pages and the README under PREFIX (in DESTDIR).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target installables
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package in $(BUILD)/packages, the Windows zip in $(BUILD_WINDOWS)/packages.
package: package-deb package-windows

package-deb: configure
	$(call need-packages,$(DEB_PACKAGES))
	cmake --build $(BUILD) -j $(JOBS) --target installables
	cd $(BUILD) && cpack -G DEB

package-windows:
	$(call need-packages,$(WINDOWS_PACKAGES))
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(CMAKE_FLAGS)
	cmake --build $(BUILD_WINDOWS) -j $(JOBS) --target installables
	cd $(BUILD_WINDOWS) && cpack -G ZIP

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DSUPERPOSE_SANITIZE=ON $(CMAKE_FLAGS)"

bench:
	$(MAKE) build BUILD=build-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)"
	bench/run_benchmarks.sh build-release

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-release build-windows

# The Windows version, cross-built with mingw-w64; its test suite runs under wine.
windows-test:
	BUILD=$(BUILD_WINDOWS) JOBS=$(JOBS) .ci/windows-test.sh

# libFuzzer targets, each run for FUZZ_SECONDS (default 60); clang and its fuzzer runtime are
# installed when missing. New corpus entries go to build-fuzz/corpus, the seeds stay in fuzz/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_parse_real fuzz_parse_integer fuzz_record_reader fuzz_dialogue
fuzz:
	$(call need-packages,clang libclang-rt-14-dev)
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSUPERPOSE_FUZZ=ON -DSUPERPOSE_TESTS=OFF
	cmake --build build-fuzz --target fuzz_targets -j $(JOBS)
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$target; \
	  echo "== $$target for $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    $$(test -f fuzz/$$target.dict && echo -dict=fuzz/$$target.dict) \
	    build-fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

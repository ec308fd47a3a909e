# Third-party libraries, all from Debian packages (scripts/setup).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Poco REQUIRED COMPONENTS Foundation Util Net JSON XML)

pkg_check_modules(ACE REQUIRED IMPORTED_TARGET GLOBAL ACE)
pkg_check_modules(ZMQ REQUIRED IMPORTED_TARGET GLOBAL libzmq)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET GLOBAL tinyxml)
pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET GLOBAL libcjson)
pkg_check_modules(AVCODEC REQUIRED IMPORTED_TARGET GLOBAL libavcodec)
pkg_check_modules(AVUTIL REQUIRED IMPORTED_TARGET GLOBAL libavutil)
pkg_check_modules(SWSCALE REQUIRED IMPORTED_TARGET GLOBAL libswscale)
pkg_check_modules(AVFORMAT REQUIRED IMPORTED_TARGET GLOBAL libavformat)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)
pkg_check_modules(FAAD2 REQUIRED IMPORTED_TARGET GLOBAL faad2)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
# RapidJSON and cppzmq are header-only, under /usr/include.

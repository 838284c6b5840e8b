# cmake -DIN=<form> -DOUT=<form> -P long_caption.cmake
# The description with its window's caption made "Long " and 20 MB of "A": more than an X
# server takes in one request (16 MB with BIG-REQUESTS).
file(READ "${IN}" text)
string(REPEAT "A" 20971520 filler)
string(REGEX REPLACE "\n  Caption = \"[^\"]*\"" "\n  Caption = \"Long ${filler}\"" text "${text}")
file(WRITE "${OUT}" "${text}")

# The shipped privacy text deciphers, with the build setting Cipher_Passwords, to the notice in
# docs/privacy-notice.txt; a wrong pass phrase makes `loadspot privacy decipher` exit 1.
add_test(NAME shipped_privacy_text_deciphers
         COMMAND sh -c "\"$0\" privacy decipher \"$1/assets/shipped/loadspot/UserContent.txt\" | cmp - \"$1/docs/privacy-notice.txt\""
                 $<TARGET_FILE:loadspot> ${CMAKE_SOURCE_DIR})
add_test(NAME privacy_decipher_refuses_a_wrong_pass_phrase
         COMMAND sh -c "\"$0\" privacy decipher --pass-phrase 0000000000000000 \"$1/assets/shipped/loadspot/UserContent.txt\"; test $? -eq 1"
                 $<TARGET_FILE:loadspot> ${CMAKE_SOURCE_DIR})
# A file written by another implementation of the format (tests/data/consent/interop/make.js:
# Node's PBKDF2 and the rijndael-js package) reads back to its text.
add_test(NAME privacy_decipher_reads_other_implementations
         COMMAND sh -c "\"$0\" privacy decipher \"$1/written_by_rijndael_js.txt\" | cmp - \"$1/expected.txt\""
                 $<TARGET_FILE:loadspot> ${CMAKE_SOURCE_DIR}/tests/data/consent/interop)

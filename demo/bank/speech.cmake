# The stand-in speech service: a WebSocket on the bank's certificate that hears audio and answers one fixed sentence.
add_library(kivra_bank_speech STATIC speech_service.cpp speech_service.h)
set_target_properties(kivra_bank_speech PROPERTIES AUTOMOC OFF)
target_link_libraries(kivra_bank_speech PUBLIC kivra_bank_tls Qt6::Core Qt6::Network Qt6::WebSockets)

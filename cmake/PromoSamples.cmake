# Lays out the local promotion folder from the sample modules: a signing key
# pair made once in the build directory (secret keys are never committed),
# each sample pack baked, copied under the server's name and signed, a
# version document beside it, and a settings file for a local run that points
# at the folder and the public key. Run with cmake -P and:
#   PACK      the pelverine-pack program
#   SOURCE    the samples' folder (assets/promo)
#   OUT       the build directory's promotion folder
#   CACHE     the bake cache
#   SETTINGS  the settings file to write
foreach(var PACK SOURCE OUT CACHE SETTINGS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PromoSamples.cmake needs -D${var}=...")
  endif()
endforeach()

set(keys ${OUT}/keys)
if(NOT EXISTS ${keys}/secret.key)
  file(MAKE_DIRECTORY ${keys})
  execute_process(COMMAND ${PACK} keygen --public ${keys}/public.key --secret ${keys}/secret.key
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
file(READ ${keys}/public.key public_key)
string(STRIP "${public_key}" public_key)

set(server ${OUT}/folder/android)
file(MAKE_DIRECTORY ${server})
# module folder, file on the server, version document and its element
foreach(module "reward;Reward_promo;Rewardpromotion;Rewardpromo_version"
               "exit;Exit_promo;Exitpromotion;Exitpromo_version")
  list(GET module 0 name)
  list(GET module 1 file)
  list(GET module 2 document)
  list(GET module 3 element)
  set(baked ${OUT}/${name}.pvpack)
  execute_process(COMMAND ${PACK} bake ${SOURCE}/${name}/pack.yaml -o ${baked} --cache ${CACHE}
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  file(COPY_FILE ${baked} ${server}/${file}.pvpack)
  execute_process(COMMAND ${PACK} sign ${server}/${file}.pvpack --key ${keys}/secret.key
                  COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${SOURCE}/${name}/pack.yaml version_line REGEX "^version:")
  string(REGEX REPLACE "^version: *([0-9]+).*" "\\1" version "${version_line}")
  file(WRITE ${server}/${document}.xml
       "<?xml version=\"1.0\"?>\n<promotion><${element} id=\"${version}\"/></promotion>\n")
endforeach()

file(WRITE ${SETTINGS}
"# Written by the build for a local run (./play.sh): the sample promotion
# modules from the folder below, trusted under the build's own public key.
promotion_server:
  folder: ${OUT}/folder
packs:
  public_key: ${public_key}
")

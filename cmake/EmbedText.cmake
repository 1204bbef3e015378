file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "#include <string_view>
namespace ${NAMESPACE} {
extern const std::string_view ${NAME} = R\"embedded(${text})embedded\";
}
")

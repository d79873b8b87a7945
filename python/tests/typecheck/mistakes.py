"""Mistakes the stubs must catch. mypy reports an error on the line after each `# error:`
comment, and its message holds the comment's text; no other line has an error
(check_typing.py asserts both)."""
import kvmaterials as kv

# A density given as text:
# error: No overload variant of "kvMaterialElastic" matches argument types "str", "float", "float", "int", "float", "int", "float"  [call-overload]
kv.kvMaterialElastic("7.85", 0.05, 0.5, 210, 0.3, 1, 0.355)

# Too few arguments:
# error: No overload variant of "kvMaterialElastic" matches argument types "float", "float", "float"  [call-overload]
kv.kvMaterialElastic(7.85, 0.05, 0.5)

# A float count of degrees of freedom:
# error: No overload variant of "kvMaterialMass" matches argument types "float", "float"  [call-overload]
kv.kvMaterialMass(3.0, 2.5)

# The accuracy as text:
# error: Argument 1 to "set_accuracy" has incompatible type "str"; expected "SupportsFloat"  [arg-type]
kv.set_accuracy("1e-3")

# A misspelt keyword of from_arrays:
# error: Unexpected keyword argument "yeld_" for "from_arrays" of "kvMaterialElastic"; did you mean "yield_"?  [call-arg]
kv.kvMaterialElastic.from_arrays(density=1, damp=0, alpha=0, young=1, poisson=0.3, iyld=1, yeld_=0)

# A tolerance made by its constructor rather than by relative():
# error: Too many arguments for "kvMaterialTolerance"  [call-arg]
kv.kvMaterialTolerance(1e-9)

# Materials compared under no tolerance:
# error: Missing positional argument "tolerance" in call to "equal"  [call-arg]
kv.equal(kv.kvMaterialMass(3, 2.5), kv.kvMaterialMass(3, 2.5))

# Names given as a dict rather than one per material:
# error: Argument 2 to "to_document" has incompatible type "Dict[str, int]"; expected "Union[kvMaterialNames, Sequence[Optional[str]], None]"  [arg-type]
kv.to_document([kv.kvMaterialMass(3, 2.5)], {"mass": 0})
